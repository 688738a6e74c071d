import { PanelLeft } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvPanelLeft = lucideDrawing(PanelLeft, "qvPanelLeft");
