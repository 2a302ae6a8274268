#pragma once

#include <QPixmap>

class QWidget;

// Where the app meets the widget library (custom window, background view, image-and-text cell).
// Until that library is linked, the window and its content view are plain widgets: the picture
// is painted as the widget's background and the load-time walk has nothing to set up.
namespace KuWidgetSeam {

// The background view's setBgImage.
void setBgImage(QWidget* view, const QPixmap& picture);
// Lets every widget of a loaded form take its defaults (the library's awakeFromNib walk).
void awakeFromNib(QWidget* formRoot);

}  // namespace KuWidgetSeam
