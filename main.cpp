#include <QApplication>

#include "view/TForm1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    veltrona::TForm1 form;
    form.start();
    return QApplication::exec();
}
