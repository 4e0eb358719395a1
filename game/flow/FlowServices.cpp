#include "game/flow/FlowServices.h"

namespace {
FlowServices* s_services = nullptr;
}

FlowServices* flowServices() { return s_services; }

void setFlowServices(FlowServices* services) { s_services = services; }
