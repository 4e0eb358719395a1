/*
 * Holds one FlowServices pointer, not owned, null until set.
 */
#include "game/flow/FlowServices.h"

namespace {
FlowServices* g_services = nullptr;
}

FlowServices* flowServices() { return g_services; }

void setFlowServices(FlowServices* services) { g_services = services; }
