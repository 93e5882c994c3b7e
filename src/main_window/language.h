#pragma once

#include "platform/dialogs.h"

#include <QString>

// The window's texts in its two languages.
namespace language {

struct Captions
{
    const char *add;
    const char *remove;
    const char *print;
    const char *recover;
    const char *item;
    const char *tasks;
    const char *window;
    const char *toggle;
    const char *newList;
};

const Captions &captions(bool portuguese);

QString listFullMessage(bool portuguese);
QString newListPrompt(bool portuguese);
QString deleteQuestion(bool portuguese);
// Both languages at once, whatever the choice.
QString invalidNameMessage();
QString sameNameMessage();

QString unsavedMessage(bool portuguese, const QString &fileName, const QString &reason);
QString quitUnsavedMessage(bool portuguese, const QString &fileName, const QString &reason);
QString notCreatedMessage(bool portuguese, const QString &name, const QString &reason);
QString notDeletedMessage(bool portuguese, const QString &fileName, const QString &reason);

/** The captions of the message boxes' standard buttons. */
platform::Dialogs::ButtonTexts buttonTexts(bool portuguese);

struct PrintTexts
{
    QString noPrinter;
    QString printerFailed;
    QString offerPdf;
    QString saveCaption;
    QString pdfFailed;
};

PrintTexts printTexts(bool portuguese);

} // namespace language
