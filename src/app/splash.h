// The splash window shown while the program starts: borderless, centred on the desktop. It
// gives way to the log-in dialog after three ticks of its one-second timer, or at once when
// the user clicks it or closes it.
#pragma once

#include <QTimer>
#include <QWidget>

namespace fv {

class TfrmWelcome : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWelcome(QWidget* parent = nullptr);

    // Centres the window on the screen, shows it and starts the timer.
    void start();
    bool isFinished() const { return finished_; }
    // For the start-up benchmark, which measures the program without the splash's wait: ends
    // the splash at once as if its three ticks had passed, or, byClick, clicks it as soon as it
    // is first painted, as a user who clicks it away the moment it shows.
    void hurry(bool byClick);

public slots:
    // One timer tick; the third one ends the splash, later ones do nothing.
    void tick();

signals:
    // Emitted once, when the splash hides: time to show the log-in dialog.
    void finished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void finish();

    QTimer timer_;
    int ticks_ = 0;
    bool finished_ = false;
    bool clickWhenPainted_ = false;
};

}  // namespace fv
