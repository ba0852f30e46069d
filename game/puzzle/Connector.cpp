/*
 * Registers Connector, a component with no fields or behaviour of its own.
 */
#include "Connector.h"

RS_REGISTER_COMPONENT(Connector, Component)
