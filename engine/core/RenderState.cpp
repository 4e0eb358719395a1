/*
 * Copying and destruction are defined where Font and RenderEffect are complete, as their
 * references need.
 */
#include "engine/core/RenderState.h"

#include "engine/core/Font.h"
#include "engine/core/RenderEffect.h"

RenderState::RenderState() = default;
RenderState::RenderState(const RenderState& other) = default;
RenderState& RenderState::operator=(const RenderState& other) = default;
RenderState::~RenderState() = default;
