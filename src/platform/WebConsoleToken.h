#pragma once

#include <QByteArray>
#include <QString>

namespace tarvix {

// The console's access token: 128 random bits as 32 hex digits, kept in a
// file only its owner may read or write (mode 0600). A file that is missing,
// holds anything but a token, or that others could read gets a new token
// (one others could read may have been read).
class WebConsoleToken {
 public:
  // "$XDG_CONFIG_HOME/Tarvix/web-console.token".
  static QString defaultPath();

  // Reads the token at path or makes a new one there; an empty token (and
  // errorText()) when the file cannot be written.
  static WebConsoleToken loadOrCreate(const QString& path);

  const QByteArray& value() const { return value_; }
  const QString& errorText() const { return error_; }
  bool isValid() const { return !value_.isEmpty(); }

  // Compares in constant time, so the answer's timing tells nothing about
  // how much of a guess was right.
  bool matches(const QByteArray& guess) const;

  static QByteArray randomHex(int bytes);

 private:
  QByteArray value_;
  QString error_;
};

// True when both are equal, taking as long for every guess of the same length.
bool sameSecret(const QByteArray& a, const QByteArray& b);

}  // namespace tarvix
