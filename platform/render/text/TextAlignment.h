// Where text sits inside the area a label gives it. The numeric values are the
// ones layout files store (0, 1, 2), so a file's integer converts directly.
#pragma once

namespace platform {

enum class TextHAlignment { Left = 0, Center = 1, Right = 2 };
enum class TextVAlignment { Top = 0, Center = 1, Bottom = 2 };

// Out-of-range integers from a file fall back to the centre.
inline TextHAlignment textHAlignmentFromInt(int value) {
    return value >= 0 && value <= 2 ? static_cast<TextHAlignment>(value) : TextHAlignment::Center;
}
inline TextVAlignment textVAlignmentFromInt(int value) {
    return value >= 0 && value <= 2 ? static_cast<TextVAlignment>(value) : TextVAlignment::Center;
}

}  // namespace platform
