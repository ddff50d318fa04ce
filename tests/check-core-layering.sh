#!/bin/sh
# Fails when a file under the given folder includes a Qt Widgets header.
core=$1
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](QtWidgets/|QWidget|QApplication|QMessageBox|QFileDialog|QDialog|QMainWindow|QLabel|QPushButton|QComboBox|QTableView|QTreeView|QListView|QLineEdit|QCheckBox|QProgressBar|QTabWidget|QAbstractButton|QStyle)'
if grep -rEn "$pattern" "$core"; then
    echo "Widget headers are included under $core (listed above); the core must not use widgets."
    exit 1
fi
echo "No widget header under $core."
