#pragma once

// Registers the level's object types with GsEditorObjectTypeRegistry, in the editor's table
// order. Runs once; later calls do nothing.
void registerEditorObjectTypes();
