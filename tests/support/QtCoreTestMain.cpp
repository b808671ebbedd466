// Runs every test of an executable inside a QCoreApplication: the serial-port
// tests need Qt's event loop, but no window.
#include <QCoreApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
