#pragma once

#include <QString>

namespace tarvix {

// The project's options, as the project file's Properties section stores
// them. Check states are 0 or 1.
struct ProjectProperties {
  int m_chkCreateQdb = 0;
  int m_chkPreload = 0;  // open the engine context with the model file
  QString m_txtPreCRDFile;
  int m_chkShutdown = 0;  // shut down when Vars m_lVarsID becomes non-zero
  qint32 m_lVarsID = 1;
  qint32 m_lShutdownDelay = 0;  // seconds
  int m_chkChangeSize = 0;      // use the data-sheet size below
  qint16 m_iDataSizeRow = 100;
  qint16 m_iDataSizeCol = 10;
  int m_chkSaveHelp = 0;  // store the Vars help and macro texts
  int m_chkPriority = 0;  // run scripts at the priority below
  qint16 m_iPriority = 2;
  int m_chkTaskDelay = 1;  // wait at exit after the stop tasks started
  qint32 m_lTaskDelay = 3;  // seconds

  // What closing a project resets; the help, priority and shared-object
  // settings carry over to the next project.
  void resetForClose() {
    ProjectProperties fresh;
    fresh.m_chkSaveHelp = m_chkSaveHelp;
    fresh.m_chkPriority = m_chkPriority;
    fresh.m_iPriority = m_iPriority;
    *this = fresh;
  }
};

}  // namespace tarvix
