#pragma once
// The setting codecs. Each unit has its own header next to this one.
