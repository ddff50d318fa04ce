#include "LoadWorkspace.h"

#include "MimeParsing.h"

LoadWorkspace::LoadWorkspace() : m_mimeParsing(std::make_unique<MimeParsing>()) {}

LoadWorkspace::~LoadWorkspace() = default;
