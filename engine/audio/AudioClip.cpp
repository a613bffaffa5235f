/*
 * Registers AudioClip during static initialization, so it can be found by name.
 */
#include "engine/audio/AudioClip.h"

namespace oc {
OC_REGISTER_ASSET(AudioClip)
}
