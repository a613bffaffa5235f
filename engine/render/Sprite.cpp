/*
 * Registers Sprite as an asset type; the header defines its fields.
 */
#include "engine/render/Sprite.h"

namespace oc {
OC_REGISTER_ASSET(Sprite)
}
