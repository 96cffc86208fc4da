#include "scene/GsCullable.h"

GsCullable::GsCullable()
{
    localBox.setEmpty();
    transform.setIdentity();
}
