/*
 * Registers Pipe, a component with no fields or behaviour of its own.
 */
#include "Pipe.h"

RS_REGISTER_COMPONENT(Pipe, Component)
