#pragma once

#include <QString>

class QLabel;
class QPlainTextEdit;

namespace help {

/** The instructions page: title, two line feeds, first paragraph, a line feed, second. */
QString helpText(bool portuguese);

/** The help page lies under the list text; showing it hides the text. */
class HelpPage
{
public:
    HelpPage(QPlainTextEdit *listText, QLabel *page);
    void show(bool portuguese);
    void hide();

private:
    QPlainTextEdit *m_listText;
    QLabel *m_page;
};

} // namespace help
