#include <QApplication>

#include "view/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    veltrona::MainWindow form;
    form.start();
    return QApplication::exec();
}
