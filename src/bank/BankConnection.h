#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace tarvix {

// One connection to a bank file. Every statement goes through Run, which
// translates it from the desktop database's dialect (see JetSql.h) and binds
// the values given for its "?" marks, so names and titles never become part
// of a statement's text.
class BankConnection {
 public:
  BankConnection();
  ~BankConnection();
  BankConnection(const BankConnection&) = delete;
  BankConnection& operator=(const BankConnection&) = delete;

  // Opens the file when not open yet; a failure shows the reason in a warning.
  bool Open(const QString& path);
  void Close();
  bool isOpen() const;

  // Runs one statement; on failure shows the reason, CR LF, "SQL=" and the
  // statement in a warning and gives nothing.
  std::optional<QSqlQuery> Run(const QString& statement, const QVariantList& values = {});

  // Runs `steps` in one transaction: committed when they return true,
  // rolled back when they return false or throw.
  bool InTransaction(const std::function<bool()>& steps);

 private:
  QSqlDatabase database() const;

  QString name_;
};

}  // namespace tarvix
