/*
 * Starts the lookup program, then runs Qt's event loop until exit.
 */
#include "lookup/startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    lookup::startProgram();
    return app.exec();
}
