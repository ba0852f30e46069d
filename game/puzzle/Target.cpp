/*
 * Registers the socket component; its behaviour is all in the header.
 */
#include "Target.h"

RS_REGISTER_COMPONENT(Target, Component)
