#pragma once
// Kit-internal: icons whose drawing turns (the busy loader).
#include <memory>
#include <string_view>

#include <QIcon>

#include "ui/kit/icons.h"

namespace tolva::kit {

struct IconRotation {
  qreal degrees = 0;
};

QIcon rotating_icon(std::string_view path, IconColor role, std::shared_ptr<IconRotation> rotation);

}  // namespace tolva::kit
