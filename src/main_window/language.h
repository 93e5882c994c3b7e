#pragma once

#include "lists/listfile.h"
#include "lists/listname.h"
#include "platform/dialogs.h"

#include <QString>

namespace platform {
class Settings;
}

// The window's texts, written in English and translated through Qt's translation files
// (translations/molvane_<locale>.ts, compiled into the program).
namespace language {

/** A language besides English: the `Idioma` that chooses it and the locale of its texts. */
struct Language
{
    int idioma;
    const char *locale;
};

/** Adding a language is one entry here and its translations/molvane_<locale>.ts. */
inline constexpr Language languages[] = {
    {2, "pt_BR"},
};

/**
 * Puts the translations that `idioma` chooses in place for the whole program, Qt's own for
 * the standard buttons and dialogs included; every other value means English. Each window
 * is told through a LanguageChange event, a moment later. True where a translation came or
 * went, and so such events follow.
 */
bool use(int idioma);

/**
 * The `Idioma` of the desktop's first choice among the languages the window speaks (English
 * is 1): `messageLanguages` in order of preference, as platform::messageLanguages gives them.
 */
int idiomaOfDesktop(const QStringList &messageLanguages);
/**
 * The `Idioma` a window starts in: the one stored, the desktop's where none is, and the empty
 * value (0) where the stored one reads as nothing.
 */
int idiomaAtStart(const platform::Settings &settings);

struct Captions
{
    QString add;
    QString remove;
    QString print;
    QString recover;
    QString item;
    QString tasks;
    QString window;
    QString toggle;
    QString newList;
};

/** The main window's captions in the language in place. */
Captions captions();

QString listFullMessage();
/** Why the recovery copies of the list shown are not being kept, and what that means. */
QString recoveryFailedMessage(const QString &folder, const QString &reason);
QString newListPrompt();
QString deleteQuestion();
// Both languages at once, whatever the choice.
QString invalidNameMessage();
QString sameNameMessage();
/**
 * Why New List refused the answer, for every refusal but too short a name (which ends New
 * List, as the prompt says): the two above, or one in the language in place.
 */
QString refusedNameMessage(lists::NameCheck check, int longestNameBytes);

/** Why the list shown may not be edited, said in the window; empty for one that may. */
QString shownOnlyMessage(lists::Unwritable reason);

QString unsavedMessage(const QString &fileName, const QString &reason);
QString quitUnsavedMessage(const QString &fileName, const QString &reason, bool keptInCopy);
QString notCreatedMessage(const QString &name, const QString &reason);
QString notDeletedMessage(const QString &fileName, const QString &reason);

/** The captions of the message boxes' standard buttons, as Qt's translations give them. */
platform::Dialogs::ButtonTexts buttonTexts();

struct PrintTexts
{
    QString noPrinter;
    QString printerFailed;
    QString offerPdf;
    QString saveCaption;
    QString pdfFailed;
};

PrintTexts printTexts();

} // namespace language
