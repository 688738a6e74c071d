import { Settings } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvSettings2 = lucideDrawing(Settings, "qvSettings2");
