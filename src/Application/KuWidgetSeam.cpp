#include "KuWidgetSeam.h"

#include <QPalette>
#include <QWidget>

namespace KuWidgetSeam {

void setBgImage(QWidget* view, const QPixmap& picture) {
    QPalette palette = view->palette();
    palette.setBrush(QPalette::Window, QBrush(picture));
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

void awakeFromNib(QWidget*) {}

}  // namespace KuWidgetSeam
