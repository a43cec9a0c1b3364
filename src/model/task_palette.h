#pragma once
// The colours a task can take: offered by the Projects page, given by the
// import to tasks that bring none.
#include <array>
#include <cstdint>

namespace tolva {

// The 22 task colours (0xRRGGBB) in the order they are offered.
inline constexpr std::array<uint32_t, 22> task_palette = {
    0xbe0032, 0xe25822, 0xf99379, 0xf38400, 0xf6a600, 0xf3c300, 0xdcd300, 0x8db600,
    0x008856, 0x2b3d26, 0xa1caf1, 0x0067a5, 0x604e97, 0x875692, 0xb3446c, 0xe68fac,
    0x882d17, 0x654522, 0xc2b280, 0x848482, 0xf2f3f4, 0x222222};

}  // namespace tolva
