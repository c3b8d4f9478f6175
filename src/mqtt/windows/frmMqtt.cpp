/*
 * Builds the bridge's settings window: a broker group, a table with one row of editor widgets per
 * mapping, a status line, and OK, Cancel and Apply buttons. load copies the bridge's settings into
 * the widgets, and fieldSettings reads them back into a fresh MqttSettings. apply hands those
 * settings to the bridge and stores a typed password only after the settings are accepted. Choice
 * boxes keep each enumerator as int item data, and reading a choice casts that data back. The
 * status line is refreshed whenever the bridge signals a status change.
 */
#include "mqtt/windows/frmMqtt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/PromptService.h"
#include "lang/modLocale.h"
#include "mqtt/MqttBridge.h"

namespace tarvix {

namespace {

// Order of the mapping table's columns. The header texts are read as consecutive text numbers
// starting at kFirstColumnText in this order, so a new column needs its text at the matching
// offset.
enum Column { First, Last, Topic, Direction, Qos, Retain, Payload, ColumnCount };

constexpr int kTitleText = 28050;
constexpr int kBrokerText = 28052;
constexpr int kMappingsText = 28065;
constexpr int kFirstColumnText = 28066;
constexpr int kOffText = 28040;
constexpr int kUnusableText = 28086;
constexpr int kPasswordNotStoredText = 28087;

// Each value array and its text array are paired by index; choiceBox's signature requires both
// arrays to have the same length.
const MqttDirection kDirections[] = {MqttDirection::Out, MqttDirection::In, MqttDirection::Both};
constexpr int kDirectionTexts[] = {28078, 28079, 28080};
const MqttPayloadForm kForms[] = {MqttPayloadForm::TypeText, MqttPayloadForm::Json, MqttPayloadForm::Bare};
constexpr int kFormTexts[] = {28081, 28082, 28083};
const MqttProtocol kProtocols[] = {MqttProtocol::Automatic, MqttProtocol::V311, MqttProtocol::V5};
constexpr int kProtocolTexts[] = {28093, 28094, 28095};

// QSpinBox clamps later setValue calls into this range; for example, a loaded qos of 2 shows as 1.
QSpinBox* spinBox(int minimum, int maximum) {
  auto* box = new QSpinBox;
  box->setRange(minimum, maximum);
  return box;
}

template <class Value, std::size_t N>
QComboBox* choiceBox(const Value (&values)[N], const int (&texts)[N], Value chosen) {
  auto* box = new QComboBox;
  for (std::size_t i = 0; i < N; ++i) {
    // Each enumerator is stored as int item data. If the chosen value is not in the array, the
    // first item stays current.
    box->addItem(LStr(texts[i]), int(values[i]));
    if (values[i] == chosen) box->setCurrentIndex(int(i));
  }
  return box;
}

}  // namespace

frmMqtt::frmMqtt(MqttBridge& bridge, QWidget* parent) : QWidget(parent, Qt::Window), bridge_(bridge) {
  setObjectName(QStringLiteral("frmMqtt"));
  setWindowTitle(LStr(kTitleText));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buildBroker());
  // Stretch factor 1 gives the window's extra height to the mapping table.
  layout->addWidget(buildMappings(), 1);
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("lblStatus"));
  layout->addWidget(status_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(LStr(28075));
  auto* cancel = new QPushButton(LStr(28076));
  auto* applyButton = new QPushButton(LStr(28077));
  ok->setDefault(true);
  for (QPushButton* button : {ok, cancel, applyButton}) buttons->addWidget(button);
  layout->addLayout(buttons);
  // OK closes the window only when apply succeeds, so refused settings leave it open with the
  // user's edits intact.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (apply()) close();
  });
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  connect(applyButton, &QPushButton::clicked, this, &frmMqtt::apply);
  // The status follows the bridge for as long as the window lives; Qt drops the connection when
  // either object is destroyed.
  connect(&bridge_, &MqttBridge::statusChanged, this, &frmMqtt::showStatus);
  // load runs only after every widget exists, because it writes into each field and into the
  // table.
  load();
  // The window is at least 760 pixels wide and as tall as the layout asks.
  resize(sizeHint().expandedTo(QSize(760, 0)));
}

QWidget* frmMqtt::fileField(QLineEdit*& edit) {
  auto* field = new QWidget;
  auto* row = new QHBoxLayout(field);
  row->setContentsMargins(0, 0, 0, 0);
  edit = new QLineEdit;
  auto* browse = new QPushButton(LStr(28088));
  row->addWidget(edit, 1);
  row->addWidget(browse);
  // The lambda captures the edit itself, so each Browse button fills only its own field. An empty
  // path leaves the field as it is.
  connect(browse, &QPushButton::clicked, this, [this, target = edit] {
    FileDialogRequest request;
    request.title = windowTitle();
    request.filter = QStringLiteral("PEM (*.pem *.crt *.key);;* (*)");
    const QString path = prompts().fileDialog(request);
    if (!path.isEmpty()) target->setText(path);
  });
  return field;
}

QWidget* frmMqtt::buildBroker() {
  auto* group = new QGroupBox(LStr(kBrokerText));
  auto* form = new QFormLayout(group);
  enabled_ = new QCheckBox(LStr(28053));
  form->addRow(enabled_);
  host_ = new QLineEdit;
  port_ = spinBox(1, 65535);
  auto* address = new QHBoxLayout;
  auto* portLabel = new QLabel(LStr(28055));
  portLabel->setBuddy(port_);
  address->addWidget(host_, 1);
  address->addWidget(portLabel);
  address->addWidget(port_);
  auto* hostLabel = new QLabel(LStr(28054));
  hostLabel->setBuddy(host_);
  form->addRow(hostLabel, address);
  clientId_ = new QLineEdit;
  clientId_->setPlaceholderText(LStr(28084));
  form->addRow(LStr(28056), clientId_);
  user_ = new QLineEdit;
  form->addRow(LStr(28057), user_);
  password_ = new QLineEdit;
  password_->setEchoMode(QLineEdit::Password);
  password_->setPlaceholderText(LStr(28085));
  form->addRow(LStr(28058), password_);
  tls_ = new QCheckBox(LStr(28059));
  form->addRow(tls_);
  form->addRow(LStr(28060), fileField(caFile_));
  form->addRow(LStr(28061), fileField(certFile_));
  form->addRow(LStr(28062), fileField(keyFile_));
  keepAlive_ = spinBox(5, 65535);
  statusTopic_ = new QLineEdit;
  // A field as wide as it needs, not as the form.
  const auto addNarrowRow = [form](int text, QWidget* field) {
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    row->addStretch();
    auto* label = new QLabel(LStr(text));
    label->setBuddy(field);
    form->addRow(label, row);
  };
  addNarrowRow(28063, keepAlive_);
  // Automatic shows until load selects the stored protocol.
  protocol_ = choiceBox(kProtocols, kProtocolTexts, MqttProtocol::Automatic);
  addNarrowRow(28092, protocol_);
  form->addRow(LStr(28064), statusTopic_);
  // Every field gets a fixed object name here, in one place, after all the fields have been built.
  const std::pair<QWidget*, const char*> names[] = {
      {enabled_, "chkEnabled"}, {host_, "txtHost"},     {port_, "spnPort"},         {clientId_, "txtClientId"},
      {user_, "txtUser"},       {password_, "txtPassword"}, {tls_, "chkTls"},       {caFile_, "txtCaFile"},
      {certFile_, "txtCertFile"}, {keyFile_, "txtKeyFile"}, {keepAlive_, "spnKeepAlive"}, {protocol_, "cboProtocol"},
      {statusTopic_, "txtStatusTopic"}};
  for (const auto& [widget, name] : names) widget->setObjectName(QString::fromLatin1(name));
  return group;
}

QWidget* frmMqtt::buildMappings() {
  auto* group = new QGroupBox(LStr(kMappingsText));
  auto* layout = new QVBoxLayout(group);
  mappings_ = new QTableWidget(0, ColumnCount);
  mappings_->setObjectName(QStringLiteral("grdMappings"));
  QStringList headers;
  for (int column = 0; column < ColumnCount; ++column) headers << LStr(kFirstColumnText + column);
  mappings_->setHorizontalHeaderLabels(headers);
  mappings_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  mappings_->horizontalHeader()->setSectionResizeMode(Topic, QHeaderView::Stretch);
  mappings_->verticalHeader()->hide();
  // Rows as high as the editors they hold; room for a few of them.
  const int rowHeight = QSpinBox().sizeHint().height() + 4;
  mappings_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  mappings_->verticalHeader()->setDefaultSectionSize(rowHeight);
  // The minimum height is the header plus four rows and a little slack, so several mappings show
  // without scrolling.
  mappings_->setMinimumHeight(mappings_->horizontalHeader()->sizeHint().height() + 4 * rowHeight + 4);
  layout->addWidget(mappings_);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(LStr(28073));
  auto* remove = new QPushButton(LStr(28074));
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(add, &QPushButton::clicked, this, [this] {
    MqttMapping mapping;
    // A new row starts as a default mapping: slots 1 to 1, both directions, qos 1, retained,
    // type-and-text, with the default topic pattern.
    mapping.topic = QString::fromLatin1(MqttSettings::kDefaultTopic);
    addMappingRow(mapping);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    // Remove does nothing when no row is current.
    if (mappings_->currentRow() >= 0) mappings_->removeRow(mappings_->currentRow());
  });
  return group;
}

void frmMqtt::addMappingRow(const MqttMapping& m) {
  const int row = mappings_->rowCount();
  mappings_->insertRow(row);
  // These editors bound values only loosely. Whether a range fits the slots is decided when apply
  // hands the settings to the bridge.
  auto* first = spinBox(1, 65535);
  first->setValue(m.first);
  auto* last = spinBox(1, 65535);
  last->setValue(m.last);
  auto* qos = spinBox(0, 1);
  qos->setValue(m.qos);
  auto* retain = new QCheckBox;
  retain->setChecked(m.retain);
  mappings_->setCellWidget(row, First, first);
  mappings_->setCellWidget(row, Last, last);
  // Topic is a plain editable item, while every other column holds a widget.
  mappings_->setItem(row, Topic, new QTableWidgetItem(m.topic));
  mappings_->setCellWidget(row, Direction, choiceBox(kDirections, kDirectionTexts, m.direction));
  mappings_->setCellWidget(row, Qos, qos);
  mappings_->setCellWidget(row, Retain, retain);
  mappings_->setCellWidget(row, Payload, choiceBox(kForms, kFormTexts, m.form));
}

MqttMapping frmMqtt::mappingAt(int row) const {
  MqttMapping m;
  // The casts rely on addMappingRow having placed exactly these widget types in these columns.
  m.first = static_cast<QSpinBox*>(mappings_->cellWidget(row, First))->value();
  m.last = static_cast<QSpinBox*>(mappings_->cellWidget(row, Last))->value();
  // The item may be absent, which gives an empty topic; the topic text is trimmed.
  m.topic = mappings_->item(row, Topic) ? mappings_->item(row, Topic)->text().trimmed() : QString();
  m.direction = MqttDirection(static_cast<QComboBox*>(mappings_->cellWidget(row, Direction))->currentData().toInt());
  m.qos = static_cast<QSpinBox*>(mappings_->cellWidget(row, Qos))->value();
  m.retain = static_cast<QCheckBox*>(mappings_->cellWidget(row, Retain))->isChecked();
  m.form = MqttPayloadForm(static_cast<QComboBox*>(mappings_->cellWidget(row, Payload))->currentData().toInt());
  return m;
}

void frmMqtt::load() {
  const MqttSettings& s = bridge_.settings();
  enabled_->setChecked(s.enabled);
  host_->setText(s.host);
  port_->setValue(s.port);
  clientId_->setText(s.clientId);
  user_->setText(s.user);
  // The stored password is never shown. The field starts empty, and only a newly typed password is
  // saved.
  password_->clear();
  tls_->setChecked(s.tls);
  caFile_->setText(s.caFile);
  certFile_->setText(s.certFile);
  keyFile_->setText(s.keyFile);
  keepAlive_->setValue(s.keepAlive);
  // findData maps the stored enumerator back to its item.
  protocol_->setCurrentIndex(protocol_->findData(int(s.protocol)));
  statusTopic_->setText(s.statusTopic);
  // Clearing the rows first lets load run again without duplicating mappings.
  mappings_->setRowCount(0);
  for (const MqttMapping& mapping : s.mappings) addMappingRow(mapping);
  showStatus();
}

MqttSettings frmMqtt::fieldSettings() const {
  MqttSettings s;
  s.enabled = enabled_->isChecked();
  s.host = host_->text().trimmed();
  s.port = port_->value();
  s.clientId = clientId_->text().trimmed();
  // The user name is taken as typed, unlike the trimmed text fields.
  s.user = user_->text();
  s.tls = tls_->isChecked();
  s.caFile = caFile_->text().trimmed();
  s.certFile = certFile_->text().trimmed();
  s.keyFile = keyFile_->text().trimmed();
  s.keepAlive = keepAlive_->value();
  s.protocol = MqttProtocol(protocol_->currentData().toInt());
  s.statusTopic = statusTopic_->text().trimmed();
  for (int row = 0; row < mappings_->rowCount(); ++row) s.mappings.append(mappingAt(row));
  return s;
}

bool frmMqtt::apply() {
  const MqttSettings settings = fieldSettings();
  // An empty list means the bridge accepted the settings.
  const QStringList problems = bridge_.setSettings(settings);
  if (!problems.isEmpty()) {
    prompts().messageBox(LFormat(kUnusableText, problems.join(u'\n')), MsgBox::Exclamation, applicationTitle());
    return false;
  }
  // The password is stored only after the settings have been accepted. An empty field does not
  // call setPassword.
  if (!password_->text().isEmpty()) {
    if (!bridge_.setPassword(password_->text())) {
      prompts().messageBox(LFormat(kPasswordNotStoredText, bridge_.passwords().filePath()), MsgBox::Exclamation,
                           applicationTitle());
      return false;
    }
    // The field is cleared once the password is stored, so a second Apply does not store it again.
    password_->clear();
  }
  return true;
}

void frmMqtt::showStatus() {
  const QString text = bridge_.statusText();
  // An empty status text from the bridge is shown as the off text.
  status_->setText(text.isEmpty() ? LStr(kOffText) : text);
}

}  // namespace tarvix
