// bare-window: the least a Qt Widgets program does to put a main window on
// the screen: the yardstick of startup-bench. It reports its first paint the
// way the pager programmer does.
#include "app/FirstPaintReport.h"
#include "app/ProgramEnvironment.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    pager::FirstPaintReport firstPaint("bare-window");
    QApplication app(argc, argv);
    firstPaint.watch(app, pager::readProgramEnvironment().reportFirstPaint);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare-window"));
    window.showMaximized();
    return app.exec();
}
