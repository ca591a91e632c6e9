#pragma once

#include <QHostAddress>

// Index of the network interface that owns `adres`; 0 (let the stack choose) when none does.
int IndeksInterfejsu(const QHostAddress& adres);
