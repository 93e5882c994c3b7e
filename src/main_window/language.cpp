#include "main_window/language.h"

#include "app/settings.h"
#include "platform/localevariables.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace language {

namespace {

// The context of the main window's texts in the translation files.
class MainWindow
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};

QString localeOf(int idioma)
{
    for (const auto &[value, locale] : languages) {
        if (value == idioma)
            return QString::fromLatin1(locale);
    }
    return {};
}

struct Translators
{
    QTranslator program;
    QTranslator qt;
    QString locale;
};

Translators &translators()
{
    static Translators installed;
    return installed;
}

} // namespace

bool use(int idioma)
{
    Translators &t = translators();
    const QString locale = localeOf(idioma);
    if (locale == t.locale)
        return false;
    bool changed = QCoreApplication::removeTranslator(&t.program);
    changed = QCoreApplication::removeTranslator(&t.qt) || changed;
    t.locale = locale;
    if (locale.isEmpty())
        return changed;
    if (t.program.load(QStringLiteral(":/i18n/molvane_") + locale))
        changed = QCoreApplication::installTranslator(&t.program) || changed;
    // Without Qt's own translations the standard buttons stay in English; the rest still
    // speaks the language.
    if (t.qt.load(QStringLiteral("qtbase_") + locale,
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        changed = QCoreApplication::installTranslator(&t.qt) || changed;
    return changed;
}

int idiomaAtStart(const platform::Settings &settings)
{
    if (const std::optional<int> stored = settings.language())
        return *stored;
    if (settings.hasLanguage())
        return 0;
    return idiomaOfDesktop(platform::messageLanguages(platform::localeVariables()));
}

int idiomaOfDesktop(const QStringList &messageLanguages)
{
    constexpr int english = 1;
    // By the language alone: a Portuguese desktop from Portugal reads the Brazilian texts
    // sooner than English ones.
    const auto code = [](QStringView locale) {
        const qsizetype end = locale.indexOf(QRegularExpression(QStringLiteral("[_.@-]")));
        return locale.first(end < 0 ? locale.size() : end).toString().toLower();
    };
    for (const QString &wanted : messageLanguages) {
        const QString language = code(wanted);
        if (language == QLatin1String("en"))
            return english;
        for (const auto &[value, locale] : languages) {
            if (code(QString::fromLatin1(locale)) == language)
                return value;
        }
    }
    return english;
}

Captions captions()
{
    return {
        MainWindow::tr("&Add"),
        //: The button that removes the selected text from the list.
        MainWindow::tr("&Del"),
        MainWindow::tr("Pr&int"),
        MainWindow::tr("Re&cover"),
        //: The caption of the new item's box; the letter after & moves into the box.
        MainWindow::tr("I&tem"),
        //: Beside the number of tasks in the list.
        MainWindow::tr("- Tasks"),
        MainWindow::tr("Molvane"),
        //: The language button names the language a click switches to.
        MainWindow::tr("&Português"),
        MainWindow::tr("New List"),
    };
}

QString listFullMessage()
{
    return MainWindow::tr("The list is full. Please, put your new task in another list.");
}

QString newListPrompt()
{
    return MainWindow::tr("Put the name of the new list. Names witch less than 2 characters or "
                          "matched to an existing list will not be accepted.");
}

QString deleteQuestion()
{
    return MainWindow::tr("Move the selected list to the trash?\nIt can be restored from there.");
}

QString invalidNameMessage()
{
    return QString::fromUtf8("Name with invalid character, try another name.\n"
                             "Nome com caractere inválido, tente outro nome.");
}

QString sameNameMessage()
{
    return QString::fromUtf8("List with same name found, try another name.\n"
                             "Lista de nome igual encontrada, tente outro nome");
}

QString refusedNameMessage(lists::NameCheck check, int longestNameBytes)
{
    // The newer reasons carry details of their own and follow the language in place, so a
    // further language needs no change here.
    switch (check) {
    case lists::NameCheck::InvalidCharacter:
        return invalidNameMessage();
    case lists::NameCheck::SameName:
        return sameNameMessage();
    case lists::NameCheck::BlankAtEnd:
        //: pt_BR: O nome não pode começar nem terminar com um espaço, tente outro nome.
        return MainWindow::tr("A name cannot begin or end with a blank, try another name.");
    case lists::NameCheck::TooLong:
        //: pt_BR: Nome longo demais: esta pasta aceita até %1 bytes (um caractere acentuado
        //: ocupa dois ou mais), tente um nome mais curto.
        return MainWindow::tr("Name too long: this folder takes up to %1 bytes (an accented "
                              "letter takes two or more), try a shorter name.")
            .arg(longestNameBytes);
    case lists::NameCheck::SyncTemporary:
        //: pt_BR: Programas de sincronização usam esse nome para os seus arquivos temporários e
        //: a lista não apareceria, tente outro nome.
        return MainWindow::tr("Sync programs use such a name for their temporary files, so the "
                              "list would not show, try another name.");
    case lists::NameCheck::TooShort:
    case lists::NameCheck::Accepted:
        break;
    }
    return {};
}

QString shownOnlyMessage(lists::Unwritable reason)
{
    switch (reason) {
    case lists::Unwritable::No:
        break;
    case lists::Unwritable::HoldsNul:
        //: pt_BR: Este arquivo contém bytes nulos, então não é uma lista de texto: ele é
        //: mostrado, mas não pode ser alterado.
        return MainWindow::tr("This file holds NUL bytes, so it is no text list: it is shown, "
                              "but it cannot be changed.");
    case lists::Unwritable::NotRegularFile:
        //: pt_BR: Esta lista leva a um dispositivo, um FIFO ou uma pasta, não a um arquivo:
        //: ela não é aberta e não pode ser alterada.
        return MainWindow::tr("This list leads to a device, a FIFO or a folder, not to a file: "
                              "it is not opened, and it cannot be changed.");
    case lists::Unwritable::LinkOfAnother:
        //: pt_BR: Esta lista é um link que outro usuário criou numa pasta compartilhada: ele
        //: não é seguido e a lista não pode ser alterada.
        return MainWindow::tr("This list is a link another user made in a shared folder: it "
                              "is not followed, and the list cannot be changed.");
    }
    return {};
}

QString unsavedMessage(const QString &fileName, const QString &reason)
{
    //: %1 is the list's file name, %2 why it could not be written.
    return MainWindow::tr("The list \"%1\" could not be saved: %2.").arg(fileName, reason);
}

QString quitUnsavedMessage(const QString &fileName, const QString &reason, bool keptInCopy)
{
    if (!keptInCopy)
        return unsavedMessage(fileName, reason) + QStringLiteral("\n\n")
               + MainWindow::tr("Quit anyway? The changes to this list will be lost.");
    //: pt_BR: Sair mesmo assim? Uma cópia de recuperação guarda as alterações, e o Molvane as
    //: oferece de volta na próxima vez que for aberto.
    return unsavedMessage(fileName, reason) + QStringLiteral("\n\n")
           + MainWindow::tr("Quit anyway? A recovery copy keeps the changes, and Molvane offers "
                            "them back the next time it starts.");
}

QString recoveryFailedMessage(const QString &folder, const QString &reason)
{
    //: pt_BR: Não é possível gravar cópias de recuperação em %1: %2.
    //: O Molvane continua, mas uma falha perderia as alterações ainda não gravadas.
    return MainWindow::tr("Recovery copies cannot be written in %1: %2.\nMolvane works on, but a "
                          "crash would lose the changes not yet saved.")
        .arg(folder, reason);
}

QString notCreatedMessage(const QString &name, const QString &reason)
{
    //: %1 is the name typed for the new list, %2 why it could not be made.
    return MainWindow::tr("The list \"%1\" could not be created: %2.").arg(name, reason);
}

QString notDeletedMessage(const QString &fileName, const QString &reason)
{
    //: %1 is the list's file name, %2 why it could not be deleted.
    return MainWindow::tr("The list \"%1\" could not be deleted: %2.").arg(fileName, reason);
}

platform::Dialogs::ButtonTexts buttonTexts()
{
    // Qt's own texts for its standard buttons, from its own translation: asked of it directly,
    // as a button box would draw their icons and so load every image plugin at start.
    const auto qtText = [](const char *source) {
        static constexpr char context[] = "QPlatformTheme";
        return QCoreApplication::translate(context, source);
    };
    return {qtText("OK"), qtText("&Yes"), qtText("&No"), qtText("Cancel")};
}

PrintTexts printTexts()
{
    return {MainWindow::tr("No printer is installed."),
            MainWindow::tr("The printer could not print the list."),
            MainWindow::tr("Save the list as a PDF file instead?"),
            MainWindow::tr("Save the list as PDF"),
            MainWindow::tr("The PDF file could not be written:")};
}

} // namespace language
