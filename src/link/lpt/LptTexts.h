#pragma once

namespace pager::lpt_texts {

// The parallel-port link's messages, exactly as the user sees them.
inline constexpr const char* kNotResponding = "The Board is not responding!";
inline constexpr const char* kWrongModel = "This pager is not TQM07 !";
inline constexpr const char* kReadError = "Read error!";
inline constexpr const char* kWriteError = "Write error!";
inline constexpr const char* kVerifyError = "Verify Error!";
inline constexpr const char* kReadSuccess = "Read success!";
inline constexpr const char* kVerifySuccess = "Verify Success!";

inline constexpr const char* kReading = "Reading Now.......";
inline constexpr const char* kWriting = "Writing Now.......";
inline constexpr const char* kVerifying = "Verifying Now.....";

} // namespace pager::lpt_texts
