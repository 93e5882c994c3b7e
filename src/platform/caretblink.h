#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace platform {

/**
 * Stops the text caret blinking after a spell without input, as GNOME's own programs do, so
 * a window left alone wakes for its clock only; the next key, click or focus change starts it
 * blinking again. One for the whole application, while it lives.
 */
class CaretBlinkTimeout final : public QObject
{
public:
    explicit CaretBlinkTimeout(std::chrono::milliseconds after = std::chrono::seconds(10));
    ~CaretBlinkTimeout() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer m_timer;
    int m_flashTime; // the desktop's, given back on input
};

} // namespace platform
