// The virtual-key codes the host's key events carry, as the Windows
// interfaces the design stood on number them. Letters and digits are their
// upper-case characters ('A', '0').
#pragma once

namespace host::keys {

constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int enter = 13;
constexpr int shift = 16;
constexpr int control = 17;
constexpr int pause = 19;
constexpr int capsLock = 20;
constexpr int escape = 27;
constexpr int space = 32;
constexpr int pageUp = 33;
constexpr int pageDown = 34;
constexpr int end = 35;
constexpr int home = 36;
constexpr int left = 37;
constexpr int up = 38;
constexpr int right = 39;
constexpr int down = 40;
constexpr int insert = 45;
constexpr int del = 46;
constexpr int numpad0 = 96;
constexpr int f1 = 112;
constexpr int f13 = 124;
constexpr int f24 = 135;

} // namespace host::keys
