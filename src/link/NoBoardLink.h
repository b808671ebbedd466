#pragma once

#include "core/AppState.h"
#include "core/UserPrompts.h"
#include "link/BoardLink.h"

#include <string>

namespace pager {

// A link for a board kind that is not wired in: it never finds a board and,
// during the start-up search, says so once. Every transfer fails with
// "Read error!" (or "Write error!") as a transfer to a missing board does.
class NoBoardLink final : public BoardLink {
public:
    NoBoardLink(AppState& state, UserPrompts& user, std::string notRespondingText)
        : m_state(state), m_user(user), m_notResponding(std::move(notRespondingText)) {}

    bool findBoard() override
    {
        if (m_state.startupProbe)
            m_user.warning(m_notResponding);
        m_state.boardPort.clear();
        return false;
    }

    TransferResult readImage(int, int, ProgressView&) override { return fail("Read error!"); }
    TransferResult writeImage(EepromImage&, int, int, ProgressView&) override { return fail("Write error!"); }
    TransferResult verifyImage(const EepromImage&, int, int, ProgressView&) override { return fail("Read error!"); }

private:
    TransferResult fail(const std::string& message)
    {
        m_state.transferFailed = true;
        m_user.information(message);
        return {TransferOutcome::BoardLost, message, std::nullopt, std::nullopt};
    }

    AppState& m_state;
    UserPrompts& m_user;
    std::string m_notResponding;
};

} // namespace pager
