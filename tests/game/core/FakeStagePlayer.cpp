/*
 * Registers FakeStagePlayer in one source file, since several tests include its header.
 */
#include "ProfileFixture.h"

OC_REGISTER_COMPONENT(FakeStagePlayer)
