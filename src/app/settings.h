#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace platform {

/** A stored place ("Top", "Left"): decimal text read as a floating-point number of twips. */
std::optional<double> parsePlace(const QString &text);
/** A stored language ("Idioma"): decimal text that must fit 0 to 255. */
std::optional<int> parseLanguage(const QString &text);

/**
 * The per-user settings store of the application as it is named (maker "Harvolt",
 * application "Molvane", both from the build), section "Molvane 3".
 * A key that is missing or does not convert reads as nothing.
 */
class Settings
{
public:
    /** The user's own store. */
    Settings();
    /** A store kept in the given INI file (tests use one of their own). */
    explicit Settings(const QString &iniFile);
    ~Settings();

    std::optional<double> top() const;
    std::optional<double> left() const;
    std::optional<int> language() const;
    /** Whether an `Idioma` is stored at all, even one that reads as nothing. */
    bool hasLanguage() const;
    /** The lists folder the user chose ("Folder"), or nothing. */
    std::optional<QString> folder() const;

    void setPlace(int topTwips, int leftTwips);
    /** 0 stands for the empty language and is written as an empty text. */
    void setLanguage(int language);
    void setFolder(const QString &folder);
    /** Whether the list box hides done items ("HideDone", `1`); missing, it shows them. */
    bool hidesDone() const;
    void setHidesDone(bool hides);
    void sync();

private:
    QString text(const char *key) const;
    void setText(const char *key, const QString &value);

    std::unique_ptr<QSettings> m_store;
};

} // namespace platform
