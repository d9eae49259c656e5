#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh working directory copied from the shipped workdir/ template, with the database of
// its settings created as the working-directory setup creates it; the process switches into
// it on construction and back on destruction.
class TestWorkDir
{
public:
    TestWorkDir();
    ~TestWorkDir();

    bool isValid() const;
    QString path() const;
    // Absolute path of a file below the working directory.
    QString filePath(const QString &relative) const;
    // Writes a text file (UTF-8) below the working directory, creating folders.
    bool writeFile(const QString &relative, const QByteArray &content) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
    bool m_valid = false;
};
