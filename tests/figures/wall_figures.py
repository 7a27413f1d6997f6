#!/usr/bin/env python3
"""The exhaust's wall restated from its formulas: the pipe of the exhaust's path, the gas's
heat to it by Dittus-Boelter with the pulsation factor, its losses by convection and
radiation, and the closed-form approach of a wall without radiation to its steady
temperature, Tw(t) = Tinf + (T0 - Tinf) exp(-t / tau)."""
import math

CP = 0.27 * 4186.8          # J/(kg K), the exhaust's
WALL_C = 460                # J/(kg K), cast iron
OUTSIDE_H = 10              # W/(m2 K)
EMISSIVITY = 0.8
SIGMA = 5.670374419e-8      # W/(m2 K4)
PULSATION = 1.5
PRANDTL = 0.7
OUTER_SHARE = 1.5


def sutherland(at_zero, constant, kelvin):
    return at_zero * (kelvin / 273.15) ** 1.5 * (273.15 + constant) / (kelvin + constant)


def wall_of(litres, volume_l, mass_kg):
    d = 0.035 * math.sqrt(litres)
    inner = 4 * volume_l / 1000 / d
    return {"mass": mass_kg, "d": d, "inner": inner, "outer": OUTER_SHARE * inner}


def gas_to_wall(wall, flow, gas_k):
    """G, W/K: the flow's heat times the share 1 - exp(-NTU) a pipe takes."""
    mu = sutherland(1.716e-5, 110.4, gas_k)
    k = sutherland(0.0241, 194, gas_k)
    re = 4 * flow / (math.pi * wall["d"] * mu)
    nu = PULSATION * 0.023 * re ** 0.8 * PRANDTL ** 0.3
    h = nu * k / wall["d"]
    capacity = flow * CP
    return capacity * (1 - math.exp(-h * wall["inner"] / capacity))


def loss(wall, wall_k, ambient_k, emissivity=EMISSIVITY):
    a = wall["outer"]
    return OUTSIDE_H * a * (wall_k - ambient_k) + emissivity * SIGMA * a * (wall_k ** 4 - ambient_k ** 4)


def steady(wall, flow, gas_k, ambient_k, emissivity=EMISSIVITY):
    """Where the gas's heat meets the loss, by halving."""
    g = gas_to_wall(wall, flow, gas_k)
    low, high = ambient_k, gas_k
    for _ in range(200):
        mid = (low + high) / 2
        if g * (gas_k - mid) - loss(wall, mid, ambient_k, emissivity) > 0:
            low = mid
        else:
            high = mid
    return (low + high) / 2


def closed_form(wall, flow, gas_k, ambient_k, t0_k, seconds):
    """A wall without radiation: G (Tg - Tw) - H (Tw - Ta) = M c dTw/dt."""
    g = gas_to_wall(wall, flow, gas_k)
    h = OUTSIDE_H * wall["outer"]
    t_inf = (g * gas_k + h * ambient_k) / (g + h)
    tau = wall["mass"] * WALL_C / (g + h)
    return t_inf + (t0_k - t_inf) * math.exp(-seconds / tau)


def time_constant(wall, flow, gas_k, ambient_k):
    """M c / (G + dQout/dTw) at the steady wall, radiation included."""
    tw = steady(wall, flow, gas_k, ambient_k)
    g = gas_to_wall(wall, flow, gas_k)
    a = wall["outer"]
    slope = OUTSIDE_H * a + 4 * EMISSIVITY * SIGMA * a * tw ** 3
    return wall["mass"] * WALL_C / (g + slope)


# The case the model's test steps: a 3.0 L engine's wall of 12 kg over a 3 L exhaust
# volume, 0.2 kg/s of exhaust at 1144 K, the air at 298 K, the wall from cold.
CASE = {"litres": 3.0, "volume_l": 3.0, "mass": 12.0, "flow": 0.2, "gas_k": 1144.0,
        "ambient_k": 298.0}


def case_figures():
    c = CASE
    wall = wall_of(c["litres"], c["volume_l"], c["mass"])
    return {
        "diameter": wall["d"], "inner": wall["inner"],
        "g": gas_to_wall(wall, c["flow"], c["gas_k"]),
        "steady": steady(wall, c["flow"], c["gas_k"], c["ambient_k"]),
        "at5": closed_form(wall, c["flow"], c["gas_k"], c["ambient_k"], c["ambient_k"], 5),
        "at20": closed_form(wall, c["flow"], c["gas_k"], c["ambient_k"], c["ambient_k"], 20),
        "at60": closed_form(wall, c["flow"], c["gas_k"], c["ambient_k"], c["ambient_k"], 60),
        "tau": time_constant(wall, c["flow"], c["gas_k"], c["ambient_k"]),
    }


if __name__ == "__main__":
    for name, value in case_figures().items():
        print(name, repr(value))
