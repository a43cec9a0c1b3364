// The update server and the release key, set when the program is built.
#include "updater/check.h"

#ifndef TOLVA_UPDATE_URL
#error "TOLVA_UPDATE_URL must be defined by the build"
#endif
#ifndef TOLVA_UPDATE_PUBLIC_KEY
#error "TOLVA_UPDATE_PUBLIC_KEY must be defined by the build"
#endif

namespace tolva {

std::string default_update_endpoint() { return TOLVA_UPDATE_URL; }

std::string default_update_public_key() { return TOLVA_UPDATE_PUBLIC_KEY; }

}  // namespace tolva
