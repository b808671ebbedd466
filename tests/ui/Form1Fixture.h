#pragma once

#include "support/ScriptedUser.h"
#include "support/TestProgrammerOptions.h"
#include "ui/Form1.h"
#include "app/Programmer.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace pager::testing {

// The real program with a scripted user, started and shown offscreen, with
// no serial port to find.
class Form1Fixture : public ::testing::Test {
protected:
    void SetUp() override { restart(); }

    // Starts the program (again) searching exactly `ports`.
    void restart(const std::string& ports = {})
    {
        programmer.reset();
        programmer = std::make_unique<Programmer>(LinkKind::Usb, &user, testProgrammerOptions(ports));
        programmer->start();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        user.clear(); // the start-up warning is checked by its own test
    }

    Form1& window() { return programmer->window(); }
    Form1Widgets& w() { return window().widgets(); }
    EepromImage& image() { return programmer->state().image; }
    AppState& state() { return programmer->state(); }

    // Enters the box (which empties it) and types `keys` one by one.
    void typeInto(QLineEdit* box, const QString& keys)
    {
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(box, keys);
    }

    // Leaves whatever box has the focus, as a click on the page does.
    void leaveBox()
    {
        w().picTabBack->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    ScriptedUser user;
    std::unique_ptr<Programmer> programmer;
};

} // namespace pager::testing
