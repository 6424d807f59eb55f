// Test harness: a headless App on the virtual clock, stepped frame by frame.
#pragma once
