// Input as the device gives it: events put straight into the platform's own queue, for
// the few tests about what the App does with input that arrives while it is not looking.
// Safe to call from another thread.
#pragma once

namespace testing_support {

// The left mouse button going down or up at window point (x, y).
void device_mouse_button(bool down, int x, int y);

}  // namespace testing_support
