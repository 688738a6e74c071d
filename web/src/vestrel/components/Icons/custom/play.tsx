import { Play } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvPlay = lucideDrawing(Play, "qvPlay");
