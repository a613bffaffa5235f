/*
 * Registers the palette type with the engine so that content can supply it.
 */
#include "game/core/CustomColorOptions.h"

OC_REGISTER_ASSET(CustomColorOptions)
