#pragma once

#include <string>

namespace pager {

// The answer to a question with Yes, No and Cancel.
enum class Answer { Yes, No, Cancel };

// The user as the program's logic meets them: modal message boxes with the
// program's exact texts. The window implements it with real message boxes;
// tests answer with a scripted user that records every text.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // An input error or a failure: exclamation icon, OK button.
    virtual void warning(const std::string& text) = 0;
    // A result or a note: no icon, OK button.
    virtual void information(const std::string& text) = 0;
    // A result the user may do without ("Read success!"): shown as
    // information; a front end asked to be quiet leaves it out.
    virtual void note(const std::string& text) { information(text); }
    // The same with a details part the user can open (what exactly differs).
    virtual void informationWithDetails(const std::string& text, const std::string& details)
    {
        (void)details;
        information(text);
    }
    // A warning with a details part the user can open (why exactly).
    virtual void warningWithDetails(const std::string& text, const std::string& details)
    {
        (void)details;
        warning(text);
    }
    // A question with OK and Cancel, no icon; true for OK.
    virtual bool okCancel(const std::string& text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool yesNo(const std::string& text) = 0;
    // The same with No as the default button (Enter answers No).
    virtual bool yesNoDefaultNo(const std::string& text) { return yesNo(text); }
    // A question before something that may do harm: exclamation icon, Yes
    // and No with No the default; true for Yes.
    virtual bool warningYesNo(const std::string& text) { return yesNoDefaultNo(text); }
    // A question with Yes, No and Cancel, no icon, Yes the default; closing
    // the box is Cancel. Without a Cancel of its own it asks Yes/No.
    virtual Answer yesNoCancel(const std::string& text) { return yesNo(text) ? Answer::Yes : Answer::No; }
};

} // namespace pager
