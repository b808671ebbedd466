#pragma once
// Adapters to the machine. Each adapter has its own header next to this one.
