import { Power } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvPower = lucideDrawing(Power, "qvPower");
