/*
 * Registers Texture as an asset type; the header defines its fields.
 */
#include "engine/render/Texture.h"

namespace oc {
OC_REGISTER_ASSET(Texture)
}
