// SPDX-FileCopyrightText: 2026 DeziZavure contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class KuWelcomeWindow;
}

// The window an instance without administrator rights shows: it offers to ask for them, so that
// the privileged worker can do the root work while this window stays the user's, and says why the
// last attempt did not get them.
class KuWelcomeWindow : public QDialog {
    Q_OBJECT
  public:
    explicit KuWelcomeWindow(QWidget* parent = nullptr);
    ~KuWelcomeWindow() override;

    // Shows why the rights were not granted; the window stays for another try or to quit, with
    // the keyboard on the button that tries again and the reason read by a screen reader.
    void showRefusal(const QString& reason);
    QString refusal() const;

    // Escape and the close control quit, as the Quit button does.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  signals:
    void continueRequested();
    void quitRequested();

  private:
    // Makes the window the application's active one again where the window system still gives
    // it the keyboard but Qt forgot it when the window was hidden.
    void reclaimActivation();

    std::unique_ptr<Ui::KuWelcomeWindow> ui_;
};
